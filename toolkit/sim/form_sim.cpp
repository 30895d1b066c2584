// Simulation back end: forms and pictures. A form is a record of where its
// window would stand; a picture is a pixel buffer decoded with stb_image
// (BMP only), so the tests read the same files the programs ship with.
#include <atomic>
#include <cstdint>

#include "toolkit/screen.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"
#include "toolkit/sim/sim.h"
#include "toolkit/sim/sim_internal.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tk {

struct Form::Native {
    std::vector<double> lefts;
    bool made = false;  // the window exists
};

Form::Form(const FormStyle& style)
    : style_(style),
      rect_(style.bounds),
      backColor_(style.backColor),
      caption_(style.caption),
      native_(new Native) {
    native_->made = !sim::TheWorld().noWindows;
    sim::Record("CreateWindow", {style.caption}, {native_->made ? 1.0 : 0.0});
}

Form::~Form() = default;

void Form::ApplyBounds() {
    if (native_->lefts.empty() || native_->lefts.back() != rect_.left)
        native_->lefts.push_back(rect_.left);
}

void Form::ApplyVisible() {}
void Form::ApplyCaption() {}
void Form::Invalidate() {}
void Form::InvalidateWidget(const Widget&) {}

WindowHandle Form::Hwnd() const { return native_->made ? native_.get() : nullptr; }

// ---- pictures ----

struct Picture::Native {
    Bitmap bitmap;
};

namespace {
std::atomic<long> livePictures{0};
}  // namespace

Picture::Picture(int width, int height, std::unique_ptr<Native> native)
    : width_(width), height_(height), native_(std::move(native)) {
    ++livePictures;
}

Picture::~Picture() { --livePictures; }

Color Picture::Pixel(int x, int y) const { return native_->bitmap.At(x, y); }

long LivePictures() { return livePictures; }

PictureRef MakePicture(const Bitmap& bitmap) {
    std::unique_ptr<Picture::Native> native(new Picture::Native);
    native->bitmap = bitmap;
    return std::make_shared<Picture>(bitmap.width, bitmap.height, std::move(native));
}

PictureRef LoadPicture(const std::string& path) {
    sim::World::Entry scratch;
    sim::World::Entry* e = sim::FindEntry(sim::TheWorld(), path, scratch);
    PictureRef result;
    if (e && !e->folder && !(e->attrs & sim::kUnreadable) && e->bytes.size() >= 2 &&
        e->bytes[0] == 'B' && e->bytes[1] == 'M' && e->bytes.size() < (1u << 30)) {
        const auto* data = reinterpret_cast<const stbi_uc*>(e->bytes.data());
        int len = static_cast<int>(e->bytes.size());
        int w = 0, h = 0, comp = 0;
        if (stbi_info_from_memory(data, len, &w, &h, &comp) && w > 0 && h > 0 &&
            static_cast<long long>(w) * h <= kMaxPicturePixels) {
            stbi_uc* rgb = stbi_load_from_memory(data, len, &w, &h, &comp, 3);
            if (rgb) {
                Bitmap bitmap(w, h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const stbi_uc* p = rgb + (static_cast<std::size_t>(y) * w + x) * 3;
                        bitmap.Set(x, y, MakeColor(p[0], p[1], p[2]));
                    }
                }
                stbi_image_free(rgb);
                result = MakePicture(bitmap);
            }
        }
    }
    sim::Record("LoadPicture", {path}, {result ? 1.0 : 0.0});
    return result;
}

}  // namespace tk

namespace sim {

Placement WindowOf(const tk::Form& form) {
    return Placement{tk::PixelsX(form.Left()), tk::PixelsY(form.Top()), tk::PixelsX(form.Width()),
                     tk::PixelsY(form.Height()), form.Visible()};
}

const std::vector<double>& LeftsOf(const tk::Form& form) { return form.native()->lefts; }

}  // namespace sim
