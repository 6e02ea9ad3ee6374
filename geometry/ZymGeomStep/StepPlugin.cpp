// ZymGeomStep: the plug-in that files the B-rep file service "Step", reading and writing STEP files.
#include "../ExchangeShared/ExchangeFile.h"
#include "../ExchangeShared/ServiceSlot.h"
#include "../ExchangeShared/XsReading.h"

#include <ZymCoreService/ADllManager.h>

#include <APIHeaderSection_MakeHeader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>

namespace ZymCore
{

// Writes each shape as a manifold solid B-rep; a file is written whole or not at all.
class ABrepFileServiceStep : public ABrepFileService
{
public:
    ABrepFileServiceStep()
    {
        SetName(L"Step");
        SetTitle(L"Step");
        SetFileFilter(L"Step Files (*.Step)|*.Step||");
    }

    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        using namespace Exchange;
        const std::vector<TopoDS_Shape> kernel = KernelShapes(shapes);
        if (kernel.empty())
            return ReportWriteFailure(L"STEP", path, "nothing to write");
        ClassicNumbers classic;
        ScratchFile scratch;
        std::string reason, bytes;
        const bool ran = RunTranslator(
            [&]
            {
                STEPControl_Writer writer;
                for (const TopoDS_Shape& shape : kernel)
                    if (writer.Transfer(shape, STEPControl_ManifoldSolidBrep, Standard_True) !=
                        IFSelect_RetDone)
                    {
                        reason = "a shape cannot be written as a solid";
                        return;
                    }
                // FILE_NAME names the file written, not the scratch file, and the system that wrote it.
                APIHeaderSection_MakeHeader header(writer.Model());
                header.SetName(new TCollection_HAsciiString(HeaderFileName(path).c_str()));
                header.SetOriginatingSystem(new TCollection_HAsciiString(kOriginatingSystem));
                if (!scratch.IsMade() || writer.Write(scratch.TranslatorPath().c_str()) != IFSelect_RetDone ||
                    !scratch.ReadAll(bytes))
                    reason = "the translator could not write the file";
            },
            reason);
        if (!ran || !reason.empty())
            return ReportWriteFailure(L"STEP", path, reason);
        if (!CommitFile(path, bytes, reason))
            return ReportWriteFailure(L"STEP", path, reason);
        return true;
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        return Exchange::LoadInChecker("ZymStepCheck", L"STEP", path);
    }
};

class ADymObjectStep : public ADynamicObject
{
public:
    ADymObjectStep() { SetId(L"ZymGeomStep"); }

    bool OnLoad() override { return m_Service.File(); }
    void OnUnload() override { m_Service.Remove(); }

private:
    Exchange::ServiceSlot<ABrepFileServiceStep> m_Service;
};

namespace
{

// Files the dynamic object while the library is being loaded, before the manager calls OnLoad.
struct Registrar
{
    Registrar() { ADllManager::Instance().RegisterDynamicObject(std::make_shared<ADymObjectStep>()); }
};

const Registrar s_Registrar;

} // namespace

} // namespace ZymCore
