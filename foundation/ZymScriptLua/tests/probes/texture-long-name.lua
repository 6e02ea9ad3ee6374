-- A texture named by forty million bytes.
-- rows: Texture:SetName
-- ends: stopped
Texture():SetName(string.rep('x', 4e7))
