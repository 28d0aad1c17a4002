#include "step_picture.h"

std::string CellLabel(const CellPicture& cell)
{
    if (cell.omitted > 0) {
        return ".." + std::to_string(cell.omitted) + "..";
    }
    return cell.shown ? cell.text : "(" + cell.text + ")";
}
