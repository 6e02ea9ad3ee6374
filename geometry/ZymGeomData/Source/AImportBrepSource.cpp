// AImportBrepSource: the shape of a native B-rep file.
#include <ZymGeomData/AImportBrepSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

#include <algorithm>

namespace ZymCore
{

// Loads a shape from a B-rep file named by a path parameter. OnChangeParameter only stores the
// path; the file is read in doBuild, so a change of path shows in the geometry after the next
// build.
ZYM_OBJECT_IMPL(AImportBrepSource, L"AImportBrepSource")
ZYM_BUILDER_REGISTER(AImportBrepSource)

template <class ZymStream> void AImportBrepSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_FilePath"), &m_FilePath);
}

AImportBrepSource::AImportBrepSource() {}

AImportBrepSource::AImportBrepSource(const AImportBrepSource& other)
    : ABuildSource(other), m_FilePath(other.m_FilePath)
{
}

AImportBrepSource& AImportBrepSource::operator=(const AImportBrepSource& other)
{
    ABuildSource::operator=(other);
    m_FilePath = other.m_FilePath;
    return *this;
}

AImportBrepSource::~AImportBrepSource() {}

void AImportBrepSource::doBuild(ABuildResult* result)
{
    // Works on a copy, so m_FilePath keeps the spelling it was given and is stored that way. For
    // example, parts\a.brep is read as parts/a.brep.
    std::wstring path = m_FilePath;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    result->Add(ABrepTools::ReadBrepFile(path, nullptr));
}

bool AImportBrepSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    // Takes the file parameter alone; for another id it returns false and keeps the path.
    if (item->GetId() != Import::FileURL)
        return false;
    m_FilePath = item->GetTypedValue<AFileUrlBuildValue>();
    return true;
}

} // namespace ZymCore
