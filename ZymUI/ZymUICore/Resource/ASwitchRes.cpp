// ASwitchRes: the current resource library and its scoped switch.
#include <ZymUICore/ASwitchRes.h>

namespace ZymCore
{

namespace
{

ASwitchRes::ResourceHandle s_hCurrent = nullptr;

} // namespace

ASwitchRes::ASwitchRes(ResourceHandle resources) : m_hPrevious(s_hCurrent)
{
    s_hCurrent = resources;
}

ASwitchRes::~ASwitchRes()
{
    s_hCurrent = m_hPrevious;
}

ASwitchRes::ResourceHandle ASwitchRes::GetCurrent()
{
    return s_hCurrent;
}

} // namespace ZymCore
