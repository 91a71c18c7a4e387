"""Writes small FBX files for the model tests and benchmarks, in ASCII (7.4) or binary form.

A scene is a list of top-level models (children of the root), each a Model with an optional
Geometry; both writers emit the same node tree. Only what a mesh needs is written: control
points, polygons, per-corner normals and any number of UV layers.

By hand: python3 tests/e2e/fbx_files.py grid OUT.fbx TRIANGLES [--binary]
     or: python3 tests/e2e/fbx_files.py scene NAME OUT.fbx (one of the named scenes below)
     or: python3 tests/e2e/fbx_files.py scenes DIRECTORY NAME... (each as DIRECTORY/NAME.fbx)
     or: python3 tests/e2e/fbx_files.py fixtures DIRECTORY (every named scene, ASCII and binary)
"""
import struct
import sys
import zlib


class Node:
    def __init__(self, name, properties=(), children=()):
        self.name = name
        self.properties = list(properties)
        self.children = list(children)


class Ints(list):
    """An array property of 32-bit integers (a plain Python list holds doubles)."""


class Raw:
    """A property written as given, for damaged files: text in ASCII, a type code and bytes in binary."""
    def __init__(self, text, code=b"S", data=b""):
        self.text = text
        self.code = code
        self.data = data


class Long(int):
    """A 64-bit integer property (object ids); plain ints are 32-bit. Ids of 2^63 and above are
    stored with the top bit set, as the library reads them."""


class UVLayer:
    def __init__(self, uvs, index=None, mapping="ByPolygonVertex", name="UVSet"):
        self.uvs = uvs
        self.index = index
        self.mapping = mapping
        self.name = name


class Geometry:
    def __init__(self, points, polygons, normals=None, uv_layers=()):
        """points: control points (x, y, z); polygons: lists of control-point indices;
        normals: one (x, y, z) per polygon corner, in corner order, or None."""
        self.points = points
        self.polygons = polygons
        self.normals = normals
        self.uv_layers = list(uv_layers)


class Model:
    def __init__(self, name, geometry=None, kind="Mesh", children=(), translation=None):
        self.name = name
        self.geometry = geometry
        self.kind = kind if geometry is None else "Mesh"
        self.children = list(children)
        self.translation = translation


def flat(rows):
    return [float(v) for row in rows for v in row]


def geometry_node(ident, name, geometry):
    # The last corner of each polygon is stored as its bitwise complement.
    corners = []
    for polygon in geometry.polygons:
        corners += list(polygon[:-1]) + [~polygon[-1]]
    layer = []
    children = [Node("Vertices", [flat(geometry.points)]), Node("PolygonVertexIndex", [Ints(corners)]),
                Node("GeometryVersion", [124])]
    if geometry.normals is not None:
        children.append(Node("LayerElementNormal", [0], [
            Node("Version", [101]), Node("Name", [""]),
            Node("MappingInformationType", ["ByPolygonVertex"]), Node("ReferenceInformationType", ["Direct"]),
            Node("Normals", [flat(geometry.normals)])]))
        layer.append(Node("LayerElement", [], [Node("Type", ["LayerElementNormal"]), Node("TypedIndex", [0])]))
    for n, uv in enumerate(geometry.uv_layers):
        fields = [Node("Version", [101]), Node("Name", [uv.name]), Node("MappingInformationType", [uv.mapping]),
                  Node("ReferenceInformationType", ["Direct" if uv.index is None else "IndexToDirect"]),
                  Node("UV", [flat(uv.uvs)])]
        if uv.index is not None:
            fields.append(Node("UVIndex", [Ints(uv.index)]))
        children.append(Node("LayerElementUV", [n], fields))
        layer.append(Node("LayerElement", [], [Node("Type", ["LayerElementUV"]), Node("TypedIndex", [n])]))
    children.append(Node("Layer", [0], [Node("Version", [100])] + layer))
    return Node("Geometry", [Long(ident), "Geometry::" + name, "Mesh"], children)


def model_node(ident, model):
    properties = []
    if model.translation is not None:
        properties.append(Node("P", ["Lcl Translation", "Lcl Translation", "", "A"] +
                               [float(v) for v in model.translation]))
    return Node("Model", [Long(ident), "Model::" + model.name, model.kind], [
        Node("Version", [232]), Node("Properties70", [], properties), Node("Shading", [True]),
        Node("Culling", ["CullingOff"])])


def attribute_node(ident, kind):
    return Node("NodeAttribute", [Long(ident), "NodeAttribute::", kind], [Node("TypeFlags", [kind])])


def document(models, version=7400):
    objects, connections = [], []
    ids = iter(range(1000, 1 << 30))

    def add(model, parent):
        ident = next(ids)
        objects.append(model_node(ident, model))
        connections.append(Node("C", ["OO", Long(ident), Long(parent)]))
        if model.geometry is not None:
            geometry = next(ids)
            objects.append(geometry_node(geometry, model.name, model.geometry))
            connections.append(Node("C", ["OO", Long(geometry), Long(ident)]))
        elif model.kind in ("Camera", "Light"):
            attribute = next(ids)
            objects.append(attribute_node(attribute, model.kind))
            connections.append(Node("C", ["OO", Long(attribute), Long(ident)]))
        for child in model.children:
            add(child, ident)

    for model in models:
        add(model, 0)
    settings = [Node("P", ["UpAxis", "int", "Integer", "", 1]), Node("P", ["UpAxisSign", "int", "Integer", "", 1]),
                Node("P", ["FrontAxis", "int", "Integer", "", 2]), Node("P", ["CoordAxis", "int", "Integer", "", 0]),
                Node("P", ["UnitScaleFactor", "double", "Number", "", 1.0])]
    return [
        Node("FBXHeaderExtension", [], [Node("FBXHeaderVersion", [1003]), Node("FBXVersion", [version]),
                                        Node("Creator", ["Moxtrell test fixtures"])]),
        Node("GlobalSettings", [], [Node("Version", [1000]), Node("Properties70", [], settings)]),
        Node("Objects", [], objects),
        Node("Connections", [], connections),
    ]


# ASCII.

def ascii_value(value):
    if isinstance(value, Raw):
        return value.text
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, str):
        return '"%s"' % value
    if isinstance(value, float):
        return repr(value)
    return str(int(value))


# Nodes that are written as a scope even when empty.
SCOPES = ("Properties70", "Objects", "Connections", "FBXHeaderExtension", "Model")


def ascii_node(node, depth, out):
    pad = "\t" * depth
    arrays = [p for p in node.properties if isinstance(p, list)]
    if arrays:
        values = ",".join(ascii_value(int(v) if isinstance(arrays[0], Ints) else float(v)) for v in arrays[0])
        out.append("%s%s: *%d {\n%s\ta: %s\n%s}\n" % (pad, node.name, len(arrays[0]), pad, values, pad))
        return
    line = "%s%s: %s" % (pad, node.name, ", ".join(ascii_value(p) for p in node.properties))
    if node.children or node.name in SCOPES:
        out.append(line.rstrip() + " {\n")
        for child in node.children:
            ascii_node(child, depth + 1, out)
        out.append(pad + "}\n")
    else:
        out.append(line.rstrip() + "\n")


def ascii_text(nodes, version=7400):
    out = ["; FBX %d.%d.%d project file\n" % (version // 1000, version % 1000 // 100, version % 100),
           "; Written by the Moxtrell test fixtures\n\n"]
    for node in nodes:
        ascii_node(node, 0, out)
    return "".join(out).encode()


# Binary.

def binary_property(value):
    if isinstance(value, Raw):
        return value.code + value.data
    if isinstance(value, bool):
        return b"C" + struct.pack("<B", 1 if value else 0)
    if isinstance(value, Long):
        return b"L" + struct.pack("<Q" if value >= 1 << 63 else "<q", value)
    if isinstance(value, int):
        return b"I" + struct.pack("<i", value)
    if isinstance(value, float):
        return b"D" + struct.pack("<d", value)
    if isinstance(value, str):
        data = value
        # Class-qualified names are stored as "name\0\1Class" in binary files.
        if "::" in value:
            cls, name = value.split("::", 1)
            data = name + "\x00\x01" + cls
        data = data.encode()
        return b"S" + struct.pack("<I", len(data)) + data
    if isinstance(value, Ints):
        data = struct.pack("<%di" % len(value), *value)
        code = b"i"
    else:
        data = struct.pack("<%dd" % len(value), *value)
        code = b"d"
    packed = zlib.compress(data)
    # Large arrays compressed, as exporters do, so the reader's inflating is part of a load.
    if len(value) > 64:
        return code + struct.pack("<III", len(value), 1, len(packed)) + packed
    return code + struct.pack("<III", len(value), 0, len(data)) + data


def binary_node(node, offset, wide=False):
    """One record; files from version 7.5 on use 64-bit record fields and a 25-byte end record."""
    properties = b"".join(binary_property(p) for p in node.properties)
    name = node.name.encode()
    fields, sentinel = ("<QQQB", 25) if wide else ("<IIIB", 13)
    head_size = struct.calcsize(fields) + len(name)
    records = []
    if node.children or node.name in SCOPES:
        at = offset + head_size + len(properties)
        for child in node.children:
            records.append(binary_node(child, at, wide))
            at += len(records[-1])
        records.append(b"\x00" * sentinel)
    body = b"".join(records)
    end = offset + head_size + len(properties) + len(body)
    return struct.pack(fields, end, len(node.properties), len(properties), len(name)) + name + properties + body


def binary_bytes(nodes, version=7400):
    wide = version >= 7500
    out = [b"Kaydara FBX Binary  \x00\x1a\x00" + struct.pack("<I", version)]
    at = len(out[0])
    for node in nodes:
        out.append(binary_node(node, at, wide))
        at += len(out[-1])
    return b"".join(out) + b"\x00" * (25 if wide else 13)


def write(path, models, binary=False, version=7400):
    nodes = document(models, version)
    data = binary_bytes(nodes, version) if binary else ascii_text(nodes, version)
    with open(path, "wb") as f:
        f.write(data)


# Scenes the tests share.

def two_triangles(size=1.0, uv=True):
    """A square of two triangles in the file's x-z plane, facing -y (towards the viewer once the
    engine maps the axes), with UVs covering it once, v growing with z."""
    s = size
    points = [(0, 0, 0), (s, 0, 0), (0, 0, s), (s, 0, s)]
    polygons = [[0, 1, 3], [0, 3, 2]]
    normals = [(0, -1, 0)] * 6
    uvs = [(0, 0), (1, 0), (0, 1), (1, 1)]
    layers = [UVLayer(uvs, index=[0, 1, 3, 0, 3, 2])] if uv else []
    return Geometry(points, polygons, normals, layers)


def grid(triangles):
    """About the given number of triangles as a square grid of quads split in two, with UVs."""
    side = max(1, int((triangles / 2) ** 0.5))
    points, uvs = [], []
    for j in range(side + 1):
        for i in range(side + 1):
            points.append((i / side, 0.0, j / side))
            uvs.append((i / side, j / side))
    polygons = []
    for j in range(side):
        for i in range(side):
            a = j * (side + 1) + i
            polygons += [[a, a + 1, a + side + 2], [a, a + side + 2, a + side + 1]]
    normals = [(0.0, -1.0, 0.0)] * (3 * len(polygons))
    index = [c for polygon in polygons for c in polygon]
    return Geometry(points, polygons, normals, [UVLayer(uvs, index=index)])


def upright_face():
    """A square in the file's x-y plane facing +z: the engine turns it to face -y."""
    points = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)]
    polygons = [[0, 1, 3], [0, 3, 2]]
    uvs = [(0, 0), (1, 0), (0, 1), (1, 1)]
    return Geometry(points, polygons, [(0, 0, 1)] * 6, [UVLayer(uvs, index=[0, 1, 3, 0, 3, 2])])


def with_uvs(geometry, *layers):
    geometry.uv_layers = list(layers)
    return geometry


def with_polygons(geometry, polygons):
    geometry.polygons = polygons
    return geometry


CORNERS = [(0, 0), (1, 0), (0, 1), (1, 1)]
ONE_TRIANGLE = Geometry([(0, 0, 0), (1, 0, 0), (0, 0, 1)], [[0, 1, 2]], [(0, -1, 0)] * 3,
                        [UVLayer([(0, 0), (1, 0), (0, 1)])])

# Named scenes: (top-level models, binary, version). Tests ask for them by name.
SCENES = {
    "two_triangles": ([Model("square", two_triangles())], False, 7400),
    "two_triangles_binary": ([Model("square", two_triangles())], True, 7400),
    "two_triangles_binary_7300": ([Model("square", two_triangles())], True, 7300),
    "two_triangles_binary_7500": ([Model("square", two_triangles())], True, 7500),
    "half_size": ([Model("square", two_triangles(0.5))], False, 7400),
    "upright_face": ([Model("face", upright_face())], False, 7400),
    # Control point (1, 2, 3), normal (0, 1, 0), UV (0.25, 0.75) on the first corner.
    "mapping": ([Model("mapped", Geometry([(1, 2, 3), (0, 0, 0), (1, 0, 0)], [[0, 1, 2]], [(0, 1, 0), (0, 0, 1), (0, 0, 1)],
                                          [UVLayer([(0.25, 0.75), (0, 0), (1, 0)])]))], False, 7400),
    "quad": ([Model("quad", Geometry([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)], [[0, 1, 2, 3]],
                                     [(0, -1, 0)] * 4, [UVLayer(CORNERS, index=[0, 1, 3, 2])]))], False, 7400),
    "camera_first": ([Model("camera", kind="Camera"), Model("square", two_triangles())], False, 7400),
    "group_first": ([Model("group", kind="Null", children=[Model("square", two_triangles())])], False, 7400),
    "no_nodes": ([], False, 7400),
    "no_uv": ([Model("square", two_triangles(uv=False))], False, 7400),
    # The first child's own mesh only: not its child's, not the second child's.
    "nested": ([Model("first", two_triangles(), children=[Model("inner", ONE_TRIANGLE)]),
                Model("second", ONE_TRIANGLE)], False, 7400),
    "moved": ([Model("square", two_triangles(), translation=(5, 6, 7))], False, 7400),
    "second_uv_set": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, index=[0, 1, 3, 0, 3, 2]),
                                                UVLayer([(0.5, 0.5)], index=[0] * 6, name="second")))],
                      False, 7400),
    "uv_by_control_point": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, mapping="ByVertice")))],
                            False, 7400),
    "control_point_out_of_range": ([Model("square", with_polygons(two_triangles(), [[0, 1, 3], [0, 3, 7]]))],
                                   False, 7400),
    "uv_index_out_of_range": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, index=[0, 1, 3, 0, 3, 9])))],
                              False, 7400),
    "uv_index_negative": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, index=[0, 1, 3, 0, -3, 2])))],
                          False, 7400),
    "uv_by_control_point_indexed": ([Model("square", with_uvs(two_triangles(), UVLayer([(9, 9)] + CORNERS, index=[1, 2, 3, 4],
                                                                                   mapping="ByVertice")))],
                                    False, 7400),
    "uv_by_control_point_indexed_binary": ([Model("square", with_uvs(two_triangles(), UVLayer(
        [(9, 9)] + CORNERS, index=[1, 2, 3, 4], mapping="ByVertice")))], True, 7500),
    # Control point 3 has no index; then one whose index names a UV past the end.
    "uv_by_control_point_short_index": ([Model("square", with_uvs(two_triangles(), UVLayer(
        CORNERS, index=[0, 1, 2], mapping="ByVertice")))], False, 7400),
    "uv_by_control_point_index_out_of_range": ([Model("square", with_uvs(two_triangles(), UVLayer(
        CORNERS, index=[0, 1, 2, 4], mapping="ByVertice")))], False, 7400),
    "uv_by_edge": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, mapping="ByEdge")))], True, 7400),
    "uv_by_polygon": ([Model("square", with_uvs(two_triangles(), UVLayer([(0, 0), (1, 1)], mapping="ByPolygon")))],
                      False, 7400),
    "uv_short_index": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, index=[0, 1, 3])))], False, 7400),
    "uv_short_index_binary": ([Model("square", with_uvs(two_triangles(), UVLayer(CORNERS, index=[0, 1, 3])))], True, 7400),
    "old_version": ([Model("square", two_triangles())], False, 6100),
}


# Hostile files: what the library cannot be trusted with. They are made when a test runs
# (some are megabytes); the number ending a nesting scene's name is its depth.

def nested_records(levels, offset, wide=False):
    """A chain of records named "N", each holding the next, the first at the given offset."""
    fields, sentinel = ("<QQQB", 25) if wide else ("<IIIB", 13)
    head = struct.calcsize(fields) + 1
    inner_end = offset + levels * head
    records = [struct.pack(fields, inner_end + (levels - 1 - d) * sentinel, 0, 0, 1) + b"N" for d in range(levels)]
    return b"".join(records) + b"\x00" * (sentinel * (levels - 1))


def with_vertices(models, raw):
    """The document of models with the first Vertices array replaced by a raw property."""
    nodes = document(models)
    for geometry in nodes[2].children:
        for child in geometry.children:
            if child.name == "Vertices":
                child.properties = [raw]
                return nodes
    raise ValueError("no Vertices")


def vertex_array(declared, data, compressed=True):
    """A binary array of doubles declaring a count, with given data (deflated when compressed)."""
    body = zlib.compress(data, 9) if compressed else data
    return Raw("", b"d", struct.pack("<III", declared, 1 if compressed else 0, len(body)) + body)


def square_doubles():
    return struct.pack("<12d", *flat(two_triangles().points))


def zeros_stream(size, chunk=1 << 20):
    """A zlib stream of size zero bytes (a multiple of chunk), made in moments however large:
    after the first chunk every chunk deflates to the same bytes."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = b"\x00" * chunk
    first = c.compress(block) + c.flush(zlib.Z_SYNC_FLUSH)
    again = c.compress(block) + c.flush(zlib.Z_SYNC_FLUSH)
    body = first + again * (size // chunk - 1) + c.flush(zlib.Z_FINISH)
    # The Adler-32 of zeros: the byte sum stays 1, the sum of sums grows by one a byte.
    return b"\x78\xda" + body + struct.pack(">I", ((size % 65521) << 16) | 1)


def zero_doubles(count):
    """A binary array of count doubles, all zero, deflated honestly."""
    body = zeros_stream(8 * count) if count * 8 % (1 << 20) == 0 else zlib.compress(b"\x00" * (8 * count), 9)
    return Raw("", b"d", struct.pack("<III", count, 1, len(body)) + body)


def with_extra_arrays(counts, models=None):
    """The binary square (or the models given) with arrays of zeros named Extra0, Extra1, ... at
    the end of each geometry: records nobody reads, of the given numbers of doubles."""
    nodes = document(models or [Model("square", two_triangles())])
    for geometry in nodes[2].children:
        if geometry.name == "Geometry":
            geometry.children += [Node("Extra%d" % n, [zero_doubles(c)]) for n, c in enumerate(counts)]
    return binary_bytes(nodes)


# Ways to write a link of the model tree that the library still reads as one: it takes every
# type but "PP" as an object link, an "OP" link with an empty property too, and reads the id
# "1002x" or "1002.0" as 1002. The tests name them; "OO_space" is the type "OO ". A "PP" link
# and an "OP" link naming a property are no links of the tree to it.
LINK_TYPES = {"Oo": "Oo", "PO": "PO", "XX": "XX", "OO_space": "OO ", "OP_empty": "OP", "OO": "OO",
              "OP_named": "OP", "PP": "PP"}


def link(kind, child, parent):
    if kind == "PP":
        return Node("C", ["PP", child, "Lcl Translation", parent, "Lcl Translation"])
    properties = [LINK_TYPES[kind], child, parent]
    if kind.startswith("OP_"):
        properties.append("" if kind == "OP_empty" else "Lcl Translation")
    return Node("C", properties)


def nested_models(levels, kind="OO", binary=False):
    """The square first, then a chain of empty models each the child of the one before, linked
    with the given link type."""
    nodes = document([Model("square", two_triangles())])
    objects, connections = nodes[2].children, nodes[3].children
    parent = connections[0].properties[1]
    for level in range(1, levels):
        ident = Long(5000 + level)
        objects.append(Node("Model", [ident, "Model::chain%d" % level, "Null"]))
        connections.append(link(kind, ident, Long(parent)))
        parent = ident
    return binary_bytes(nodes) if binary else ascii_text(nodes)


def model_loop(variant="OO", binary=False):
    """The square's child is also its parent: a loop through the connections, its last link
    written the given way (a link type, an id the library reads leniently, or ids of 2^63)."""
    nodes = document([Model("square", two_triangles(), children=[Model("child", kind="Null")])])
    objects, connections = nodes[2].children, nodes[3].children
    square, child = connections[0].properties[1], connections[2].properties[1]
    if variant == "2_63":
        child = Long(1 << 63)
        objects[2].properties[0] = child
        connections[2].properties[1] = child
        variant = "OO"
    if variant in LINK_TYPES:
        connections.append(link(variant, Long(square), Long(child)))
    elif not binary:
        connections.append(Node("C", ["OO", Long(square), Raw(variant.replace("_", "."))]))
    else:
        raise ValueError("a binary file stores its ids as 64-bit integers")
    return binary_bytes(nodes) if binary else ascii_text(nodes)


def hostile(name):
    """The bytes of a hostile scene, or None when the name is not one."""
    square = [Model("square", two_triangles())]
    depth = name.rsplit("_", 1)[-1]
    if name.startswith("nested_ascii_") and depth.isdigit():
        levels = int(depth)
        return ascii_text(document(square)) + b"N: {" * levels + b"}" * levels + b"\n"
    if name.startswith("nested_binary_") and depth.isdigit():
        version = 7500 if name.startswith("nested_binary_7500_") else 7400
        wide = version >= 7500
        out = binary_bytes(document(square, version), version)[:-(25 if wide else 13)]
        return out + nested_records(int(depth), len(out), wide) + b"\x00" * (25 if wide else 13)
    binary = name.endswith("_binary")
    base = name[:-len("_binary")] if binary else name
    depth = base.rsplit("_", 1)[-1]
    # nested_models_N, or nested_models_KIND_N with the chain linked by a link type of LINK_TYPES.
    if base.startswith("nested_models_") and depth.isdigit():
        kind = base[len("nested_models_"):-len(depth)].rstrip("_") or "OO"
        return nested_models(int(depth), kind, binary)
    # model_loop, or model_loop_VARIANT: a link type of LINK_TYPES, 1002x, 1002_0 (for 1002.0)
    # or 2_63 (the child's id 2^63).
    # The loop's links in a scope that declares itself an array: the library reads a scope's
    # elements whatever precedes it.
    if name == "model_loop_in_array_scope":
        return model_loop().replace(b"Connections: {\n", b"Connections: *1 {\n\ta: 0\n")
    # A geometry layer that names no index, which the library reads all the same.
    if base == "layer_without_index":
        nodes = document(square)
        for element in nodes[2].children[1].children:
            if element.name == "Layer":
                element.properties = []
        return binary_bytes(nodes) if binary else ascii_text(nodes)
    if base == "model_loop" or base.startswith("model_loop_"):
        return model_loop(base[len("model_loop_"):] or "OO", binary)
    # An array with two "a" elements, of which the library reads one.
    if name == "second_values":
        values = ",".join(repr(v) for v in flat(two_triangles().points))
        return ascii_text(with_vertices(square, Raw("*12 {\n\t\ta: %s\n\t\ta: %s\n\t}" % (values, values))))
    # hidden_nesting_END[_N]: the square and N (50,000) nested scopes after a comment ended by
    # the given line end: the library ends a comment at a carriage return or form feed as at a
    # line feed, and not at a vertical tab.
    ends = {"cr": b"\r", "ff": b"\f", "lf": b"\n", "vt": b"\v"}
    hidden = name[len("hidden_nesting_"):].split("_")
    if name.startswith("hidden_nesting_") and hidden[0] in ends and (len(hidden) == 1 or hidden[1].isdigit()):
        levels = int(hidden[1]) if len(hidden) > 1 else 50000
        return (ascii_text(document(square)) + b"; hidden" + ends[hidden[0]] + b"N: {" * levels + b"}" * levels +
                b"\n")
    # The text ends at its first zero byte for the library: what follows is never read.
    if name == "nesting_after_nul":
        return ascii_text(document(square)) + b"\x00" + b"N: {" * 50000 + b"}" * 50000 + b"\n"
    # extra_array_N: N doubles of zeros that nobody reads; extra_arrays_K_N: K of them.
    if name.startswith("extra_array_") and depth.isdigit():
        return with_extra_arrays([int(depth)])
    if name.startswith("extra_arrays_") and depth.isdigit() and name.split("_")[2].isdigit():
        return with_extra_arrays([int(depth)] * int(name.split("_")[2]))
    # 2,147,483,646 doubles declared over 12 of them, deflated or raw.
    if name == "declared_count":
        return binary_bytes(with_vertices(square, vertex_array(2147483646, square_doubles())))
    if name == "declared_count_raw":
        return binary_bytes(with_vertices(square, vertex_array(2147483646, square_doubles(), compressed=False)))
    # 201 million doubles declared over a deflate stream of 8 MB.
    if name == "short_stream":
        return binary_bytes(with_vertices(square, vertex_array(201000000, b"\x00" * (8 << 20))))
    # 12 doubles declared over a stream of 16 MB.
    if name == "long_stream":
        return binary_bytes(with_vertices(square, vertex_array(12, b"\x00" * (16 << 20))))
    if name == "damaged_stream":
        return binary_bytes(with_vertices(square, Raw("", b"d", struct.pack("<III", 12, 1, 8) + b"\x78\x9c\xff\xff\xff\xff\xff\xff")))
    if name == "ascii_declared_count":
        values = ",".join(repr(v) for v in flat(two_triangles().points))
        return ascii_text(with_vertices(square, Raw("*2147483646 {\n\t\ta: %s\n\t}" % values)))
    return None


# The hostile files of at most 48 KB: each link variant of the model loop, short chains, the
# nesting a comment hides (6,000 levels overflow the fuzzer's stack), arrays that lie about
# their size and an array of zeros nobody reads.
HOSTILE_SEEDS = (["model_loop"] + ["model_loop_%s%s" % (variant, suffix) for variant in LINK_TYPES if variant != "OO"
                                   for suffix in ("", "_binary")] +
                 ["model_loop_1002x", "model_loop_1002_0", "model_loop_2_63", "model_loop_2_63_binary",
                  "nested_models_Oo_100", "nested_models_PO_100_binary", "nested_ascii_65", "nested_binary_65",
                  "hidden_nesting_cr_6000", "hidden_nesting_ff_6000", "hidden_nesting_vt_6000", "declared_count",
                  "declared_count_raw", "long_stream", "damaged_stream", "ascii_declared_count", "half_written",
                  "half_written_binary", "extra_array_1048576", "layer_without_index", "layer_without_index_binary"])


def byte_arrays():
    """The binary square with arrays of bytes beside its vertices, one raw and one deflated, as
    some exporters write them: nothing to refuse."""
    nodes = document([Model("square", two_triangles())])
    flags = b"\x01\x00\x01\x00"
    packed = zlib.compress(flags)
    for geometry in nodes[2].children:
        if geometry.name == "Geometry":
            geometry.children += [Node("Flags", [Raw("", b"c", struct.pack("<III", 4, 0, 4) + flags)]),
                                  Node("PackedFlags", [Raw("", b"c", struct.pack("<III", 4, 1, len(packed)) + packed)])]
    return binary_bytes(nodes)


def write_scene(name, path):
    """Writes a named scene; "half_written" and "garbage" are damaged files, and hostile() lists
    the files made to break the reader."""
    data = byte_arrays() if name == "byte_arrays" else hostile(name)
    if data is not None:
        pass
    elif name == "half_written":
        models, binary, version = SCENES["two_triangles"]
        nodes = document(models, version)
        data = ascii_text(nodes, version)
        data = data[:len(data) // 2]
    elif name == "half_written_binary":
        models, binary, version = SCENES["two_triangles_binary"]
        data = binary_bytes(document(models, version), version)
        data = data[:len(data) // 2]
    elif name == "garbage":
        data = b"this is no model\n"
    else:
        models, binary, version = SCENES[name]
        write(path, models, binary, version)
        return
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "grid":
        write(sys.argv[2], [Model("grid", grid(int(sys.argv[3])))], binary="--binary" in sys.argv)
    elif len(sys.argv) == 4 and sys.argv[1] == "scene":
        write_scene(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "scenes":
        for scene in sys.argv[3:]:
            write_scene(scene, "%s/%s.fbx" % (sys.argv[2], scene))
    elif len(sys.argv) == 3 and sys.argv[1] == "fixtures":
        # Every named scene, as ASCII and as binary in both record widths, and the hostile files
        # small enough for a fuzzer's input: the fuzzers' seeds.
        for scene, (models, binary, version) in SCENES.items():
            write("%s/%s.fbx" % (sys.argv[2], scene), models, binary, version)
            write("%s/%s_7400.fbx" % (sys.argv[2], scene), models, True, 7400)
            write("%s/%s_7500.fbx" % (sys.argv[2], scene), models, True, 7500)
        write("%s/grid.fbx" % sys.argv[2], [Model("grid", grid(100))], binary=True)
        for scene in ["byte_arrays"] + HOSTILE_SEEDS:
            write_scene(scene, "%s/%s.fbx" % (sys.argv[2], scene))
    else:
        sys.exit(__doc__)
