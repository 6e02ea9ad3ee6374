-- A texture's file named by forty million bytes.
-- rows: Texture:SetFileName
-- ends: stopped
Texture():SetFileName(string.rep('x', 4e7))
