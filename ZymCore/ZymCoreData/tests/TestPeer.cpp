// A library other than ZymCoreData that files its own class in the class factory while it loads.
#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreData/AObjectImpl.h>

#ifdef ZYM_TEST_PLUGIN
#define ZYM_PEER_CLASS L"APluginObject"
#define ZYM_PEER_ENTRY(name) extern "C" __attribute__((visibility("default"))) void Plugin##name
#else
#define ZYM_PEER_CLASS L"APeerObject"
#define ZYM_PEER_ENTRY(name) extern "C" __attribute__((visibility("default"))) void Peer##name
#endif

namespace
{

using namespace ZymCore;

class APeerObject : public AObject
{
    ZYM_OBJECT(APeerObject, AObject)

public:
    std::wstring m_Label = L"made by the peer";
};

ZYM_OBJECT_IMPL(APeerObject, ZYM_PEER_CLASS)
template <class ZymStream> void APeerObject::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Label"), &m_Label);
}

} // namespace

ZYM_PEER_ENTRY(FactoryAddress)(const void** address)
{
    *address = &TSingleton<AClassFactory>::Instance();
}
