# Types of the public API of twoclub; the docstrings are in __init__.py.
import os
from collections.abc import Callable, Hashable, Iterable, Mapping
from typing import IO, Any, Optional, Union

__version__: str
__all__: list[str]

Node = Hashable
# A networkx graph or view, an igraph Graph, a SciPy sparse or numpy
# adjacency matrix, a pandas DataFrame of edges, or an iterable of node pairs.
GraphLike = Any
Progress = Callable[[float, int, int], object]

class Result:
    status: str
    lower: Optional[int]
    upper: Optional[int]
    seconds: float
    deleted: Optional[set[Any]]
    clusters: Optional[list[set[Any]]]
    history: list[tuple[float, int, int]]
    def __init__(
        self,
        status: str,
        lower: Optional[int],
        upper: Optional[int],
        seconds: float,
        deleted: Optional[set[Any]],
        clusters: Optional[list[set[Any]]],
        history: list[tuple[float, int, int]] = ...,
    ) -> None: ...
    @property
    def optimal(self) -> bool: ...
    @property
    def gap(self) -> Optional[int]: ...
    def to_dict(self) -> dict[str, Any]: ...
    @classmethod
    def from_dict(cls, data: Mapping[str, Any]) -> Result: ...

def solve(
    graph: GraphLike,
    *,
    costs: Union[None, str, Mapping[Any, Union[int, float]]] = ...,
    keep: Iterable[Any] = ...,
    progress: Union[None, bool, Progress] = ...,
    without: Union[str, Iterable[str]] = ...,
    source: Optional[Hashable] = ...,
    target: Optional[Hashable] = ...,
    time_limit: Optional[float] = ...,
    threads: Optional[int] = ...,
    seed: Optional[int] = ...,
    memory_limit: Optional[float] = ...,
    solver_memory: Optional[float] = ...,
    clause_limit: Optional[int] = ...,
    totalizer_limit: Optional[int] = ...,
    cube_after: Optional[float] = ...,
    cube_budget: Optional[float] = ...,
    **settings: Any,
) -> Result: ...
def check(
    graph: GraphLike,
    deleted: Union[Iterable[Any], Result],
    *,
    source: Optional[Hashable] = ...,
    target: Optional[Hashable] = ...,
) -> list[set[Any]]: ...
def read(
    path: Union[str, bytes, os.PathLike[str], os.PathLike[bytes], IO[str], IO[bytes]],
    format: str = ...,
) -> Any: ...
def draw(
    graph: GraphLike,
    result: Result,
    ax: Any = ...,
    *,
    labels: Union[None, bool, Mapping[Any, object]] = ...,
    summary: Optional[bool] = ...,
    pos: Optional[Mapping[Any, Any]] = ...,
    seed: Optional[int] = ...,
    source: Optional[Hashable] = ...,
    target: Optional[Hashable] = ...,
    **layout: Any,
) -> Any: ...
def plot_history(result: Result, ax: Any = ...) -> Any: ...
def options() -> list[dict[str, Any]]: ...
def parts() -> list[tuple[str, str]]: ...
def formats() -> list[str]: ...
