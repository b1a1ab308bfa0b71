// The browser's figure for one face: the drawer built for WebAssembly on its
// own, timed by the page's clock (tools/web/face_bench.js runs it in Chromium).
// Prints one line per size: the median and the slowest of the runs.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "faces/face_drawer.h"
#include "faces/face_tables.h"

int main() {
    for (const int size : {512, 256}) {
        std::vector<double> ms;
        for (int round = 0; round < 3; ++round) {
            for (std::string_view person : faces::PEOPLE) {
                for (std::string_view mood : faces::MOODS) {
                    const double start = emscripten_get_now();
                    const gfx::Surface face = faces::draw_face(person, mood, 0, 1.0, size);
                    ms.push_back(emscripten_get_now() - start);
                    if (!face.valid()) return 1;
                }
            }
        }
        std::sort(ms.begin(), ms.end());
        std::printf("face %d px: median %.2f ms, slowest %.2f ms over %zu faces\n", size, ms[ms.size() / 2], ms.back(),
                    ms.size());
    }
    std::printf("done\n");
    return 0;
}
