-- Texts of two million bytes joined three at a time, again and again: each join copies them all, and
-- the collector keeps up, so only the clock stops it.
-- rows: vm:..
-- ends: stopped
-- clock: 0.5
local s = string.rep('a', 2 * 2 ^ 20)
for i = 1, 1e9 do local t = s .. s .. s end
