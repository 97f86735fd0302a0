#include "maker/MakerTools.h"

#include "albums/HeadingChord.h"
#include "maker/WindowAlbumCompany.h"

namespace MakerTools {

void install()
{
    HeadingChord::setOpener([] {
        // Every click opens one more editor; the home screen stays usable.
        auto* editor = new WindowAlbumCompany;
        editor->show();
    });
}

} // namespace MakerTools
