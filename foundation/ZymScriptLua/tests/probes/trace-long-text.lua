-- A trace line of forty million bytes, which widening makes several times as large.
-- rows: Trace
-- ends: stopped
Trace(string.rep('x', 4e7))
