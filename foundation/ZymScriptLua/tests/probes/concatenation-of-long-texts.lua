-- Texts of eight million bytes joined three at a time, again and again: each join copies them all,
-- and what the script holds stays within the cap, so only the clock stops it. A thousand such joins,
-- the limits' usual interval, take seconds: the clock has the run stopped after the join it is in.
-- rows: vm:..
-- ends: stopped
local s = string.rep('a', 8 * 2 ^ 20)
for i = 1, 1e9 do local t = s .. s .. s end
