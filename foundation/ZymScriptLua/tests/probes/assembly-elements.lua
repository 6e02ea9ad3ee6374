-- An assembly's elements found, measured, sized and regenerated again and again.
-- rows: AssemblyScriptContext:FindElement InstanceElement:GetSize InstanceElement:SetSize InstanceElement:Regenerate TypeElement:Regenerate
-- run: assembly
-- ends: stopped
-- clock: 0.5
local left = theContext:FindInstance('Left')
assert(not left:IsNull())
local component = theContext:FindElement(left:GetTypeElementId()):AsTypeElement()
assert(not component:IsNull())
for i = 1, 1e9 do
  theContext:FindElement(left:GetTypeElementId())
  left:SetSize(left:GetSize() * 1.001)
  left:Regenerate(RegenHint.Geometry)
  component:Regenerate(RegenHint.Geometry)
end
