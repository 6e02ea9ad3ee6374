-- An error whose message is a text of twenty million bytes, raised and caught again and again: each
-- gets the script line in front.
-- rows: error
-- ends: stopped
-- clock: 0.5
local s = string.rep('x', 2e7)
for i = 1, 1e9 do pcall(error, s) end
