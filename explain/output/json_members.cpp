/*
 * Words a table of JSON members as one sentence, calling itself for nested members.
 */
#include "json_members.h"

std::string MembersSentence(std::span<const JsonMember> members)
{
    std::string sentence;
    for (const JsonMember& member : members) {
        sentence += sentence.empty() ? "" : ", ";
        sentence += member.name;
        // An object that may be null needs both its note and its members; elsewhere a note, where
        // there is one, replaces the members.
        if (member.object) {
            sentence += " (" + std::string(member.note) + "; else: " + MembersSentence(member.members) + ")";
        } else if (!member.note.empty()) {
            sentence += " (" + std::string(member.note) + ")";
        } else if (!member.members.empty()) {
            sentence += " (each: " + MembersSentence(member.members) + ")";
        }
    }
    return sentence;
}
