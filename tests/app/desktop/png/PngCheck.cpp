// Asserts what matters in a screenshot, not its every pixel:
//   fl_png_check FILE [nonblank] [has R G B TOL X0 Y0 X1 Y1] [lacks R G B TOL X0 Y0 X1 Y1]...
// Regions are fractions of the image (origin top-left); `has` wants at least one pixel of the
// region within TOL (per channel) of the colour, `lacks` none. Exit 0 when every check holds.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    const unsigned char* at(int x, int y) const { return px + (static_cast<size_t>(y) * w + x) * 3; }
};

// The nearest pixel found goes into the failure message: it says by how much a check missed.
int nearest = 1000;
unsigned char nearestPixel[3] = {0, 0, 0};

int CountNear(const Image& im, const int rgb[3], int tol, const double box[4]) {
    nearest = 1000;
    const int x0 = static_cast<int>(box[0] * im.w), y0 = static_cast<int>(box[1] * im.h);
    const int x1 = static_cast<int>(box[2] * im.w), y1 = static_cast<int>(box[3] * im.h);
    int n = 0;
    for (int y = y0; y < y1 && y < im.h; ++y)
        for (int x = x0; x < x1 && x < im.w; ++x) {
            const unsigned char* p = im.at(x, y);
            const int d = std::max({std::abs(p[0] - rgb[0]), std::abs(p[1] - rgb[1]), std::abs(p[2] - rgb[2])});
            if (d <= tol) ++n;
            if (d < nearest) {
                nearest = d;
                std::memcpy(nearestPixel, p, 3);
            }
        }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fl_png_check FILE CHECK...\n");
        return 2;
    }
    Image im;
    int channels = 0;
    im.px = stbi_load(argv[1], &im.w, &im.h, &channels, 3);
    if (!im.px) {
        std::fprintf(stderr, "%s: cannot read the PNG\n", argv[1]);
        return 1;
    }
    int failed = 0;
    for (int i = 2; i < argc;) {
        const std::string check = argv[i++];
        if (check == "nonblank") {
            std::set<int> colours;
            for (int y = 0; y < im.h; y += 2)
                for (int x = 0; x < im.w; x += 2) {
                    const unsigned char* p = im.at(x, y);
                    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
                }
            // A cleared frame has one colour; sky, ground, lit faces and the HUD have many.
            if (colours.size() < 20) {
                std::fprintf(stderr, "%s: only %zu colours: the frame is blank\n", argv[1], colours.size());
                ++failed;
            }
        } else if ((check == "has" || check == "lacks") && i + 8 <= argc) {
            int rgb[3];
            for (int& c : rgb) c = std::atoi(argv[i++]);
            const int tol = std::atoi(argv[i++]);
            double box[4];
            for (double& b : box) b = std::atof(argv[i++]);
            const int n = CountNear(im, rgb, tol, box);
            if ((check == "has") != (n > 0)) {
                std::fprintf(stderr, "%s: %s %d %d %d in [%g %g %g %g]: %d pixels of that colour (nearest %d %d %d)\n",
                             argv[1], check.c_str(), rgb[0], rgb[1], rgb[2], box[0], box[1], box[2], box[3], n,
                             nearestPixel[0], nearestPixel[1], nearestPixel[2]);
                ++failed;
            }
        } else {
            std::fprintf(stderr, "fl_png_check: unknown or short check %s\n", check.c_str());
            return 2;
        }
    }
    stbi_image_free(im.px);
    return failed ? 1 : 0;
}
