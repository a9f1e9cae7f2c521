#pragma once
// Reading CMake's link lists (LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES) as they stand in the
// target manifest, generator expressions and directory markers included.

#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

struct LinkItem {
    std::string name;
    bool linkOnly = false;  // $<LINK_ONLY:...>: linked, but its headers are not passed on
};

// Splits a ;-list at its top level only: a ';' inside $<...> stays in its item.
std::vector<std::string> SplitCMakeList(std::string_view list);

// The items of a link list. Directory markers (::@(...), ::@) are dropped;
// $<LINK_GROUP:feature,a,b> and $<LINK_LIBRARY:feature,a,b> give a and b; $<LINK_ONLY:x> gives
// x marked link-only; $<INSTALL_INTERFACE:...> gives nothing. Any other $<condition:x> gives x:
// the check cannot evaluate conditions and would rather see a link than miss one.
std::vector<LinkItem> SplitLinkList(std::string_view list);

}  // namespace layercheck
