#pragma once

// The product photograph, a JPEG held as raw data.
#define IDR_PHOTO 101
