// AImportBrepSource: the source of the shape stored in a native B-rep file.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <memory>
#include <string>

namespace ZymCore
{

// Whatever the file holds (a solid, a compound) is one shape. A missing, empty or unreadable file
// builds nothing.
class AImportBrepSource : public ABuildSource
{
    ZYM_OBJECT(AImportBrepSource, ABuildSource)

public:
    AImportBrepSource();
    AImportBrepSource(const AImportBrepSource& other);
    AImportBrepSource& operator=(const AImportBrepSource& other);
    ~AImportBrepSource() override;

    // Backslashes of a path written on another platform are read as folder separators.
    std::wstring m_FilePath;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
