-- Two equal texts of ten million bytes, made apart, compared without metamethods again and again.
-- rows: rawequal
-- ends: stopped
-- clock: 0.5
local a, b = string.rep('a', 1e7), string.rep('a', 1e7 - 1) .. 'a'
for i = 1, 1e9 do rawequal(a, b) end
