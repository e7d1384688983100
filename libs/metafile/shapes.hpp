#pragma once

// Outlines of the curved and boxed shapes of the metafile formats, built in
// logical units before mapping.

#include "metafile/path.hpp"

namespace quiltavel::metafile {

// Appends an elliptical arc as cubic segments, starting at the current point;
// angles grow from the positive x axis towards the positive y axis.
void append_arc(Path64& path, Point centre, Point radii, double start_angle, double sweep);

// The four corners in the order given (not sorted), closed.
Path64 rectangle_path(double left, double top, double right, double bottom);
Path64 ellipse_path(double left, double top, double right, double bottom);
Path64 round_rect_path(double left, double top, double right, double bottom, double corner_width,
                       double corner_height);

enum class ArcShape { Arc, Chord, Pie };
// An arc of the box's ellipse from the angle of `start` to the angle of `end`,
// open (Arc), closed by a chord, or closed through the centre (Pie).
Path64 arc_shape_path(ArcShape shape, double left, double top, double right, double bottom, Point start,
                      Point end);

}  // namespace quiltavel::metafile
