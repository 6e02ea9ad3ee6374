// ZymGeomIges: the plug-in that files the B-rep file service "Iges", reading and writing IGES files.
#include "../ExchangeShared/ExchangeFile.h"
#include "../ExchangeShared/ServiceSlot.h"
#include "../ExchangeShared/XsReading.h"

#include <ZymCoreService/ADllManager.h>

#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS_Iterator.hxx>

#include <sstream>

namespace ZymCore
{

namespace
{

// The parts of a shape counted by kind, compounds opened down to what they hold: what a shape the
// translator refuses would lose.
void CountParts(const TopoDS_Shape& shape, std::map<TopAbs_ShapeEnum, int>& counts)
{
    if (shape.ShapeType() != TopAbs_COMPOUND && shape.ShapeType() != TopAbs_COMPSOLID)
    {
        ++counts[shape.ShapeType()];
        return;
    }
    for (TopoDS_Iterator part(shape); part.More(); part.Next())
        CountParts(part.Value(), counts);
}

} // namespace

// Writes all shapes into one model, with the translator's own unit and B-rep mode; a file is
// written whole or not at all.
class ABrepFileServiceIges : public ABrepFileService
{
public:
    ABrepFileServiceIges()
    {
        SetName(L"Iges");
        SetTitle(L"Iges");
        SetFileFilter(L"Iges Files (*.Iges)|*.Iges||");
    }

    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        using namespace Exchange;
        if (!HoldsAShape(shapes))
            return ReportWriteFailure(L"IGES", path, "nothing to write");
        const std::vector<TopoDS_Shape> kernel = KernelShapes(shapes);
        ClassicNumbers classic;
        std::ostringstream text;
        std::string reason;
        const bool ran = RunTranslator(
            [&]
            {
                // Registers the translator and its settings before they are read.
                IGESControl_Controller::Init();
                IGESControl_Writer writer(Interface_Static::CVal("XSTEP.iges.unit"),
                                          Interface_Static::IVal("XSTEP.iges.writebrep.mode"));
                for (const TopoDS_Shape& shape : kernel)
                    if (!writer.AddShape(shape))
                    {
                        std::map<TopAbs_ShapeEnum, int> lost;
                        CountParts(shape, lost);
                        reason = "the translator refuses a shape";
                        if (!lost.empty())
                            reason += ", and " + CountOfKinds(lost) + " would be lost";
                        return;
                    }
                writer.ComputeModel();
                // The global section names the file written and the system that wrote it, as the
                // sending system's product and as the native system.
                IGESData_GlobalSection global = writer.Model()->GlobalSection();
                global.SetSendName(new TCollection_HAsciiString(kOriginatingSystem));
                global.SetFileName(new TCollection_HAsciiString(HeaderFileName(path).c_str()));
                global.SetSystemId(new TCollection_HAsciiString(kOriginatingSystem));
                writer.Model()->SetGlobalSection(global);
                if (!writer.Write(text, Standard_False))
                    reason = "the translator could not write the file";
            },
            reason);
        if (!ran || !reason.empty())
            return ReportWriteFailure(L"IGES", path, reason);
        if (!CommitFile(path, text.str(), reason))
            return ReportWriteFailure(L"IGES", path, reason);
        return true;
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        return Exchange::LoadInChecker("ZymIgesCheck", L"IGES", path);
    }
};

class ADymObjectIges : public ADynamicObject
{
public:
    ADymObjectIges() { SetId(L"ZymGeomIges"); }

    bool OnLoad() override { return m_Service.File(); }
    void OnUnload() override { m_Service.Remove(); }

private:
    Exchange::ServiceSlot<ABrepFileServiceIges> m_Service;
};

namespace
{

// Files the dynamic object while the library is being loaded, before the manager calls OnLoad.
struct Registrar
{
    Registrar() { ADllManager::Instance().RegisterDynamicObject(std::make_shared<ADymObjectIges>()); }
};

const Registrar s_Registrar;

} // namespace

} // namespace ZymCore
