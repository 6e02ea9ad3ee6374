-- A trace line of eight million bytes, which widening and
-- its copies make sixteen times as large.
-- rows: Trace
-- ends: stopped
local text = string.rep('x', 8e6)
Trace(text)
