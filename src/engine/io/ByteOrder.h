#pragma once

// The payroll utility routine: copies `count` bytes from src to dst in reverse order
// (payroll records keep 16-bit numbers high byte first).
void _swb(const void* src, void* dst, int count);
