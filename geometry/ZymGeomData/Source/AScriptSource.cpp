// AScriptSource: running a geometry script and taking the shapes it made.
#include <ZymGeomData/AScriptSource.h>

#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

#include <exception>

namespace ZymCore
{

ZYM_OBJECT_IMPL(AScriptSource, L"AScriptSource")
// Filed like every other builder, so that a saved graph holding a script source reads back whole.
ZYM_BUILDER_REGISTER(AScriptSource)

namespace
{

// Runs the context; a script engine that throws has failed its run like one that reports failure.
bool RunScript(const std::shared_ptr<AGeometryScriptContext>& context)
{
    try
    {
        return AScriptEngine::Run(context);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

template <class ZymStream> void AScriptSource::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_Content"), &m_Content);
}

AScriptSource::AScriptSource() : m_Content(std::make_shared<AScriptContent>()) {}

AScriptSource::AScriptSource(const AScriptSource& other) : ABuildSource(other), m_Content(other.m_Content) {}

AScriptSource& AScriptSource::operator=(const AScriptSource& other)
{
    ABuildSource::operator=(other);
    m_Content = other.m_Content;
    return *this;
}

AScriptSource::~AScriptSource() {}

bool AScriptSource::Build(const std::shared_ptr<ABuildContext>& context)
{
    if (!IsModified())
        return true;
    SetModified(false);
    if (!AcAssert::Assert(m_Content && m_Content->IsValid(),
                          m_Content ? m_Content->Problem()
                                    : std::string("Geometry Script content is invalid!"),
                          __FILE__, __LINE__))
        return false;

    auto script = std::make_shared<AGeometryScriptContext>();
    if (context)
        script->m_pParameterSet = context->m_pParameterSet;
    script->m_pContent = m_Content;
    if (!RunScript(script))
        ALogEvent(LOG_ERROR, L"Please check the script!").Raise();

    if (script->m_bResult)
    {
        std::shared_ptr<ABuildResult> result = std::make_shared<ABuildResult>();
        for (const std::shared_ptr<ATopoShape>& shape : script->m_Shapes)
            result->Add(shape);
        // A list of nothing but empty pointers made no geometry either.
        if (result->Size() > 0)
        {
            SetOutput(result);
            return true;
        }
    }
    ALogEvent(LOG_ERROR, L"Failed to create Geometry").Raise();
    return false;
}

void AScriptSource::doBuild(ABuildResult*) {}

} // namespace ZymCore
