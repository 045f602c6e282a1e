#pragma once

// Fixed product settings shared by the shell's windows: the version shown to the user and the
// addresses the About box opens. Change them here only.
namespace VelmoraSettings
{
inline constexpr const char* ProductName = "Velmora";
inline constexpr const char* ProductVersion = "1.4.5";
inline constexpr const char* WebSiteUrl = "https://velmora.example.org/";
inline constexpr const char* ContactUrl = "https://velmora.example.org/contact/";
} // namespace VelmoraSettings
