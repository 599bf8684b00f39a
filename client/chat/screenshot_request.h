#pragma once
// Set by the screenshot chat command; the next presented frame answers it.
inline bool screenshotPending = false;
