#pragma once
// Endpoint addresses and local paths used by the transport and the picture loader. The base
// addresses come from the deployment settings; resUrl changes at boot.

#include <string>

struct globalDataValues;

class globalData {
public:
    static inline const std::string filelink = "file://";

    static std::string& formalUrl();
    static std::string& briselResUrl();
    static std::string& MobDNAUrlHead();
    static std::string& defaultResUrl();
    static std::string& lang();
    // defaultResUrl + "/" + lang at start; the boot step appends "_android".
    static std::string& resUrl();
    static std::string& ResForder();
    static int& allowMinVerGameJson();

    // filelink + data directory + "/wx": the local folder of downloaded picture files.
    static std::string GetImageLoaclPath();
};
