#pragma once
// While the editor draws its canvas on the GUI thread (whole, the cells whose
// pictures came, the hover's and a picked-up photo's drawings), a photo that
// holds no picture and whose file tells no frame (a file cut in its header,
// empty, not a JPEG) is not loaded where it is drawn: its decode on a worker
// says what it is, and the drawing leaves its cell empty until then (its
// group lays out as for any photo of unknown shape). Every other photo of
// the canvas holds a picture at hand by then, so the drawing reads no file.
namespace LoadsElsewhere {

// Held for the length of one drawing; nested scopes count.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// True on this thread while a Scope lives.
bool active();

} // namespace LoadsElsewhere
