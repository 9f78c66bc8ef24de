#pragma once

#include "drives/SerialValue.h"
#include "window/Form1Layout.h"

#include <string>

namespace velquarin::form1 {

// The tooltip of a serial field: the drive it is for, and, while it shows a
// number, that number as Windows' own tools print it
// ("Serial number of drive C: 89AB-CDEF").
inline std::string fieldToolTip(const Control& field, SerialValue shown)
{
    std::string tip(field.accessibleName);
    if (shown)
        tip += ": " + serialHexText(shown);
    return tip;
}

} // namespace velquarin::form1
