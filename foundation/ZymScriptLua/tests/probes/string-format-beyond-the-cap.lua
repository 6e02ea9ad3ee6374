-- A formatted text four times as long as a text of sixteen million bytes: beyond the memory cap.
-- rows: string.format
-- ends: stopped
local s = string.rep('a', 16 * 2 ^ 20)
string.format('%s%s%s%s', s, s, s, s)
