# The Python package audiozoom: the extension _audiozoom (the library,
# embedded) under its public names. The documentation is the extension's own:
# help(audiozoom).

import functools as _functools

from . import _audiozoom
from ._audiozoom import (
    AudioZoom,
    __doc__,
    __version__,
    latency_frames,
    rates,
    zoom_law_start,
    zoom_max_highest,
    zoom_max_lowest,
)

__all__ = [
    "AudioZoom", "zoom", "zoom_gains", "band_edges", "separation_gains", "demo_scene",
    "centre_levels", "rates", "latency_frames", "zoom_max_lowest", "zoom_max_highest",
    "zoom_law_start",
]


def _public(function):
    # The extension's functions are bound to a capsule, so help() would call
    # each a "method of builtins.PyCapsule instance"; a plain function that
    # wraps it shows as a function, with the extension's text signature
    # (inspect.signature follows __wrapped__) and docstring.
    @_functools.wraps(function)
    def call(*args, **kwargs):
        return function(*args, **kwargs)

    call.__module__ = __name__
    return call


zoom = _public(_audiozoom.zoom)
zoom_gains = _public(_audiozoom.zoom_gains)
band_edges = _public(_audiozoom.band_edges)
separation_gains = _public(_audiozoom.separation_gains)
demo_scene = _public(_audiozoom.demo_scene)
centre_levels = _public(_audiozoom.centre_levels)
AudioZoom.__module__ = __name__
