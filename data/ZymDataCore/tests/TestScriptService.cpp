// TestScriptService: the command interpreter behind the tests' geometry scripts.
#include "TestScriptService.h"

#include <AMath/Vector3.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AReturnShapesCache.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>

#include <sstream>
#include <stdexcept>

namespace ZymTest
{

using namespace ZymCore;

// Registers a small script language and runs its scripts against whichever kind of context the
// caller passes. ScopedTestScripts files the service under this name, CreateEngine hands out
// engines that refer back to it, and Execute splits the script text at ';' and applies the
// commands one after the other to the context. The run count lives in the service, so it adds up
// over its engines.
const wchar_t* const kTestLanguage = L"TestBoxes";

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// A null set and a set without "Length" both give 10, so callers need not check either.
double LengthOf(const std::shared_ptr<AParameterItemSet>& set)
{
    const std::shared_ptr<AParameterItem> item = set ? set->FindParameter(L"Length") : nullptr;
    return item ? item->GetTypedValue<DoubleValue>() : 10.0;
}

class Engine : public AScriptEngine
{
public:
    explicit Engine(TestScriptService& service) : m_Service(service) {}

    bool Execute(const std::shared_ptr<AScriptContext>& context) override
    {
        // Counted before anything is parsed, so runs that fail or throw count too.
        ++m_Service.runs;
        auto element = std::dynamic_pointer_cast<AElementScriptContext>(context);
        auto geometry = std::dynamic_pointer_cast<AGeometryScriptContext>(context);
        auto assembly = std::dynamic_pointer_cast<AAssemblyScriptContext>(context);
        // A context that is none of the three kinds gives a null set, and so length 10.
        const double length = LengthOf(element    ? element->m_pParameterSet
                                       : geometry ? geometry->m_pParameterSet
                                       : assembly ? assembly->m_pParameterSet
                                                  : nullptr);

        std::wistringstream commands(context->m_pContent->m_Content);
        std::wstring command;
        while (std::getline(commands, command, L';'))
        {
            std::wistringstream words(command);
            std::wstring word;
            // A blank piece, as the middle one in "box 0;;box 50", is skipped and does not count
            // as an unknown command.
            if (!(words >> word))
                continue;
            if (word == L"box")
            {
                // The offset stays 0 when "box" has no number after it.
                double x = 0;
                words >> x;
                const auto box = ABrepTools::MakeBox(AMath::Vector3(x, 0, 0), AMath::Vector3::UNIT_Z,
                                                     AMath::Vector3(length, 20, 30));
                if (element)
                    element->m_pReturnShapes->AddShape(box);
                else if (geometry)
                    geometry->m_Shapes.push_back(box);
            }
            else if (word == L"face")
            {
                int index = 0;
                words >> index;
                auto style = std::make_shared<AFaceStyle>();
                style->SetColor(AMath::ColourValue(1, 0, 0, 1));
                if (element)
                    element->m_pReturnShapes->SetStyle(index, FaceStyleIndex, style);
            }
            else if (word == L"annotation")
            {
                if (element)
                    element->m_pReturnShapes->AddAnnotationNode(std::make_shared<AEntitySceneNode>());
            }
            else if (word == L"move")
            {
                double x = 0;
                words >> x;
                if (assembly)
                    for (const std::shared_ptr<AInstanceElement>& instance : *assembly)
                        instance->SetRelativeTranslation(AMath::Vector3(x, 0, 0));
            }
            else if (word == L"fail")
                context->m_bResult = false;
            else if (word == L"throw")
                throw std::runtime_error("the test engine throws");
            else
                return false;
        }
        // Also reached after "fail", which only marks the context and lets later commands run. An
        // unknown word returns false at once; "error" has no branch of its own and fails that way.
        // What earlier commands did stays in both cases.
        return true;
    }

private:
    // Held by reference, so an engine must not be used after its service is gone.
    TestScriptService& m_Service;
};

} // namespace

TestScriptService::TestScriptService()
{
    SetName(kTestLanguage);
}

std::shared_ptr<AScriptEngine> TestScriptService::CreateEngine()
{
    return std::make_shared<Engine>(*this);
}

ScopedTestScripts::ScopedTestScripts() : m_pService(std::make_shared<TestScriptService>())
{
    // The cache is shared by the whole process; clearing it first keeps shapes returned in an
    // earlier test out of this one.
    AReturnShapesCache::Instance().Clear();
    AScriptServiceManager::Instance().AddObject(m_pService);
}

ScopedTestScripts::~ScopedTestScripts()
{
    // Removal goes by name, so this must be the name the service's constructor set.
    AScriptServiceManager::Instance().RemoveObject(kTestLanguage);
    AReturnShapesCache::Instance().Clear();
}

} // namespace ZymTest
