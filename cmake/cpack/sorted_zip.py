"""Packs a folder into a .zip that depends on nothing but the files' names,
contents and modes: members sorted by name, every one dated SOURCE_DATE_EPOCH
(else the files' own dates), no owner and no file-system order.

Usage: sorted_zip.py ZIP FOLDER   (the members are FOLDER's name and below)
"""
import os
import sys
import time
import zipfile


def members(folder):
    """Every folder and file under folder, as archive names, sorted."""
    base = os.path.dirname(folder)
    found = []
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            found.append(os.path.relpath(os.path.join(parent, name), base))
    found.append(os.path.basename(folder))
    return base, sorted(found)


def main(zip_path, folder):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    base, names = members(os.path.abspath(folder))
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name in names:
            path = os.path.join(base, name)
            stat = os.stat(path)
            stamp = time.gmtime(int(epoch) if epoch else stat.st_mtime)[:6]
            is_folder = os.path.isdir(path)
            info = zipfile.ZipInfo(name.replace(os.sep, "/") + ("/" if is_folder else ""), stamp)
            info.create_system = 3  # Unix, so that the modes below count
            info.external_attr = (stat.st_mode & 0xFFFF) << 16
            if is_folder:
                info.external_attr |= 0x10  # the MS-DOS folder bit
                archive.writestr(info, b"")
            else:
                # Method and level per member: a member given as a ZipInfo
                # takes neither from ZipFile().
                with open(path, "rb") as source:
                    archive.writestr(info, source.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


if __name__ == "__main__":
    main(*sys.argv[1:])
