/*
 * Builds heading and cell text; a run of 12 omitted slots reads "..12..", whatever its text or
 * shown flag.
 */
#include "step_picture.h"

std::string StepHeading(const StepPicture& step)
{
    return "step " + std::to_string(step.index) + " of " + std::to_string(step.count) + ": ";
}

std::string CellLabel(const CellPicture& cell)
{
    if (cell.omitted > 0) {
        return ".." + std::to_string(cell.omitted) + "..";
    }
    return cell.shown ? cell.text : "(" + cell.text + ")";
}
