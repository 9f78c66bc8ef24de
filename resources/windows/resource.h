#pragma once

// The program's resources, all of them Italian (LANG_ITALIAN, SUBLANG_ITALIAN)
// like the version record's string block.

// The icon, made from the product photograph: the first icon group, the one
// Explorer shows for the executable.
#define IDI_VELQUARIN 1
// The product photograph, a JPEG held as raw data.
#define IDR_PHOTO 101
// Form1's keyboard shortcuts.
#define IDR_KEYBOARD 102

// Ctrl+A: select the whole text of the focused field.
#define IDM_SELECT_ALL 40001
