-- A repetition of three gigabytes.
-- rows: string.rep
-- ends: stopped
string.rep('ab', 2 ^ 30, ',')
