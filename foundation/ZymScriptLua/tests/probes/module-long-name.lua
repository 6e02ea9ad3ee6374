-- A module name of five million dotted parts: a table for each.
-- rows: module
-- ends: stopped
module(string.rep('a.', 5e6) .. 'a')
