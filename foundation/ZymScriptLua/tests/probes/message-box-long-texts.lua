-- Message boxes of a caption and a text of ten million bytes each, shown again and again: each shows
-- the first 64 KiB (without a box, traces it: the trace lines the run posts count in its cap).
-- rows: MessageBox
-- ends: stopped
-- clock: 0.5
local s = string.rep('x', 1e7)
for i = 1, 1e9 do MessageBox(s, s) end
