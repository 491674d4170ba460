// resgen <newer|older> <output.cpp>: writes the model library's resource
// table for one build from the resource sources in model/res/.
#include <cstdio>
#include <cstring>

#include "tools/resgen/writers.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "newer") != 0 && std::strcmp(argv[1], "older") != 0)) {
    std::fprintf(stderr, "usage: resgen newer|older OUTPUT.cpp\n");
    return 2;
  }
  resgen::Variant variant = std::strcmp(argv[1], "older") == 0 ? resgen::Variant::Older32 : resgen::Variant::Newer64;
  std::vector<resgen::Resource> resources;
  resgen::addStrings(variant, resources);
  resgen::addVersion(resources);
  if (!resgen::addDialogs(variant, resources)) return 1;
  if (!resgen::addImages(variant, resources)) return 1;
  if (!resgen::writeResourceSource(resources, argv[2])) {
    std::fprintf(stderr, "resgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
