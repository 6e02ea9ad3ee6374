-- A material named by forty million bytes.
-- rows: Material()
-- ends: stopped
Material(string.rep('x', 4e7))
