#pragma once

namespace tracktide {

// Pictures are made with widths a multiple of this: such rows take
// libswscale's vector code, three times faster. So a picture made for an
// area may be up to this many pixels narrower than the area's exact fit.
inline constexpr int kPictureWidthStep = 8;

}  // namespace tracktide
