-- The 4,001 empty matches of a text replaced by a replacement of 5 million captures, each read anew.
-- rows: string.gsub
-- ends: stopped
-- clock: 1
-- cap: 64
local s, replacement = string.rep('x', 4000), string.rep('%0', 5e6)
local t = string.gsub(s, '', replacement)
