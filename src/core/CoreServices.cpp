// TCoreServices: what one run of the program shares (working folders, dispatchers, library).

#include "CoreServices.h"

#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreUtils.h"
#include "VEAssert.h"

namespace {
// The one live instance: set last by the constructor and cleared first by the destructor, so
// Exists is already false while the members are being destroyed.
TCoreServices* s_Instance = nullptr;
}

TCoreServices::TCoreServices(const TRunFolderPlaces& places)
{
    VE_ASSERT(s_Instance == nullptr, "The core services already exist");
    m_Folders = std::make_unique<TRunFolders>(places);
    m_Dispatchers = std::make_unique<TCoreDispatchers>();
    m_Library = std::make_unique<TVLLibrary>();
    s_Instance = this;
}

TCoreServices::~TCoreServices()
{
    s_Instance = nullptr;
    // Members are reset one by one, in the reverse order of their creation, so that the folders
    // outlive the library and the dispatchers.
    m_Library.reset();
    m_Dispatchers.reset();
    m_Folders.reset();
}

bool TCoreServices::Exists()
{
    return s_Instance != nullptr;
}

TCoreServices& TCoreServices::Instance()
{
    VE_ASSERT(s_Instance != nullptr, "The core services do not exist");
    return *s_Instance;
}
