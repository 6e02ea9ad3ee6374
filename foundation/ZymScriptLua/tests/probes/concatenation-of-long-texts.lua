-- Texts of two million bytes joined three at a time, again and again: each join copies them all, and
-- what the script holds stays within the cap, so only the clock stops it. The limits are asked every
-- thousand instructions: at eight million bytes a text, a thousand joins take seconds.
-- rows: vm:..
-- ends: stopped
local s = string.rep('a', 2 * 2 ^ 20)
for i = 1, 1e9 do local t = s .. s .. s end
