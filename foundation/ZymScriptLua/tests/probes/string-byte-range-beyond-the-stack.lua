-- The codes of a text of twenty million bytes at once.
-- rows: string.byte
-- ends: refused string slice too long
string.byte(string.rep('a', 2e7), 1, -1)
