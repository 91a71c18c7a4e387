"""Saving a watched file whole, as an editor does: written beside it, then moved over it."""
import os
import stat


def save(path, data):
    """Replaces the file at path with data (bytes or text) in one step, keeping its permissions.
    A file truncated and then written in place can be seen empty between the two on a busy
    machine, which the watch would take for one more change than the case makes."""
    part = path + ".part"
    with open(part, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)
    if os.path.exists(path):
        os.chmod(part, stat.S_IMODE(os.stat(path).st_mode))
    os.replace(part, path)
