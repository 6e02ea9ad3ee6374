// AXmlName: the UTF-8 form of a sought name, made once.
#include <ZymCoreData/Serialize/AXmlName.h>

#include "Serialize/XmlText.h"

namespace ZymCore
{

void AXmlName::Assign(std::wstring_view name)
{
    m_Wide.assign(name);
    XmlText::ToUtf8(name, m_Utf8);
    m_Bit = BitOf(m_Utf8.data(), m_Utf8.size());
}

} // namespace ZymCore
