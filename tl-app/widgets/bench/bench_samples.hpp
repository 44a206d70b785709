// The public sample documents the headless benches build their texts from
// (bench/data: citm_catalog.json and twitter.json).
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tl::app::bench {

// The samples' texts; empty (after a message on standard error) when one
// cannot be read.
inline std::vector<std::string> load_bench_samples(const std::string& dir) {
    std::vector<std::string> samples;
    for (const char* name : {"citm_catalog.json", "twitter.json"}) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str().empty()) {
            std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), name);
            return {};
        }
        samples.push_back(text.str());
    }
    return samples;
}

}  // namespace tl::app::bench
