// A library other than ZymCoreData that files its own class in the class factory while it loads.
#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreData/RegisterObjectCreator.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>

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
public:
    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(ZYM_PEER_CLASS);
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(ZYM_PEER_CLASS);
        return s_ClassId;
    }

    void Serialize(AOStreamXML& stream) override
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
            SerializeMember(stream, L"m_Label", &m_Label);
        stream.Pop();
    }
    void Serialize(AIStreamXML& stream) override
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
            SerializeMember(stream, L"m_Label", &m_Label);
        stream.Pop();
    }

    std::wstring m_Label = L"made by the peer";

private:
    void _internal_test_super() override {}
};

const RegisterObjectCreator<APeerObject> s_RegisterPeerObject;

} // namespace

ZYM_PEER_ENTRY(FactoryAddress)(const void** address)
{
    *address = &TSingleton<AClassFactory>::Instance();
}
