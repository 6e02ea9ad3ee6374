// APipeShellParam: the path, orientation mode and section profiles of a pipe-shell sweep.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <list>
#include <memory>

namespace ZymCore
{

// Copies share the shapes and copy the profile list element by element.
class APipeShellParam
{
public:
    // One section of the sweep. The flags go to the kernel's sweep as WithContact and
    // WithCorrection; m_Location places the section on the path only when m_UseLocation is set. The
    // kernel places a section only at a vertex of the path (an end, or where two edges meet); a
    // location elsewhere fails the sweep.
    struct SectionProfile
    {
        SectionProfile();

        std::shared_ptr<ATopoShape> m_Profile;
        bool m_WithContact;
        bool m_WithCorrection;
        AMath::Vector3 m_Location;
        bool m_UseLocation;
    };

    APipeShellParam();
    APipeShellParam(const APipeShellParam& other);
    APipeShellParam& operator=(const APipeShellParam& other);
    ~APipeShellParam();

    // Appends a copy at the end of the sweep.
    void AddProfile(const SectionProfile& profile);

    // The path, an edge or a wire.
    std::shared_ptr<ATopoShape> m_Spine;
    // How the sections are oriented along the path: 0 Frenet trihedron; 1 the fixed frame at
    // m_Location with main direction m_Direction; 2 the constant binormal m_Direction; 3 following
    // the support shape m_Auxiliary; 4 following the auxiliary path m_Auxiliary (an edge or a
    // wire) with m_CurvilinearEquivalence and m_KeepContact. Any other value keeps the kernel's
    // default orientation.
    int m_Mode;
    AMath::Vector3 m_Location;
    AMath::Vector3 m_Direction;
    std::shared_ptr<ATopoShape> m_Auxiliary;
    bool m_CurvilinearEquivalence;
    bool m_KeepContact;
    // The sections in sweep order.
    std::list<SectionProfile> m_Profiles;
};

} // namespace ZymCore
